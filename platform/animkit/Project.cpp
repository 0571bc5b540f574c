/*
 * Turns project JSON into packs, parts and animations, and answers lookups by name on the result.
 * Parsing goes from cell maps to packs and, inside each pack, from parts to animations, and the
 * first fatal error discards the whole project. Textures are not loaded here: cell maps start with
 * a null texture, and setTexture hands them one later. The project holds one reference to each
 * texture it has, which its destructor gives back.
 */
#include "animkit/Project.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/Texture2D.h"

namespace animkit {

namespace {

using Json = rapidjson::Value;

// A missing key and a value of another type both read as "", so callers test for emptiness alone.
std::string text(const Json& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

// A missing key or a wrong length leaves out untouched, so the caller's defaults stand.
bool numbers(const Json& object, const char* key, float* out, size_t count) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsArray() || it->value.Size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!it->value[rapidjson::SizeType(i)].IsNumber()) return false;
        out[i] = it->value[rapidjson::SizeType(i)].GetFloat();
    }
    return true;
}

// The pointer leads into the parsed document and is good only while that document lives. Null lets
// callers skip an optional list without a further type check.
const Json* array(const Json& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

bool fail(std::string& error, std::string reason) {
    error = std::move(reason);
    return false;
}

// On false, out may be half filled; parse then drops the whole project, so nobody sees it.
bool readAnimation(const Json& a, const std::string& pack, Project::Animation& out, std::string& error) {
    if (!a.IsObject()) return fail(error, "an animation of " + pack + " is no object");
    out.name = pack + "/" + text(a, "name");
    auto fps = a.FindMember("fps");
    auto frames = a.FindMember("frames");
    // Bounded like the frames: a rate near the largest float would carry the playhead beyond
    // any frame number, and an endless play would wrap it for ever.
    if (fps == a.MemberEnd() || !fps->value.IsNumber() || !(fps->value.GetDouble() > 0) ||
        fps->value.GetDouble() > 1000)
        return fail(error, out.name + ": \"fps\" must be a number above 0 and at most 1000");
    if (frames == a.MemberEnd() || !frames->value.IsInt() || frames->value.GetInt() < 1 ||
        frames->value.GetInt() > 100000)
        return fail(error, out.name + ": \"frames\" must be an integer from 1 to 100000");
    out.fps = fps->value.GetFloat();
    out.frames = frames->value.GetInt();
    // One list per frame, empty ones included, so any frame from 0 to frames - 1 can index
    // userData directly. The limit on frames above also bounds this allocation.
    out.userData.assign(size_t(out.frames), {});
    if (const Json* entries = array(a, "userdata")) {
        for (const Json& e : entries->GetArray()) {
            if (!e.IsObject()) return fail(error, out.name + ": user data that are no object");
            // The frame becomes an index below, so it must be checked first: with 10 frames, 0 to
            // 9 pass and 10 rejects the project.
            auto frame = e.FindMember("frame");
            if (frame == e.MemberEnd() || !frame->value.IsInt() || frame->value.GetInt() < 0 ||
                frame->value.GetInt() >= out.frames)
                return fail(error, out.name + ": user data need a \"frame\" of the animation");
            UserData data;
            data.frameNo = frame->value.GetInt();
            data.partName = text(e, "part");
            // The payload is optional, and a value of the wrong type counts as absent. The flags
            // tell an absent integer from a real 0; an entry with both an integer and a string
            // ends with flags 1 | 8 = 9.
            auto integer = e.FindMember("integer");
            if (integer != e.MemberEnd() && integer->value.IsInt()) {
                data.flags |= UserData::FLAG_INTEGER;
                data.integer = integer->value.GetInt();
            }
            auto str = e.FindMember("string");
            if (str != e.MemberEnd() && str->value.IsString()) {
                data.flags |= UserData::FLAG_STRING;
                data.str = str->value.GetString();
            }
            // Appending keeps entries of the same frame in file order. Reading frameNo beside
            // std::move is fine, as the move itself happens inside push_back.
            out.userData[size_t(data.frameNo)].push_back(std::move(data));
        }
    }
    return true;
}

} // namespace

// error is written only on failure, together with a null result.
std::unique_ptr<Project> Project::parse(const std::string& source, const std::string& path, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(source.c_str(), source.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "not a project (no JSON object)";
        return nullptr;
    }
    auto project = std::make_unique<Project>();
    project->_name = text(doc, "name");
    if (project->_name.empty()) {
        // The stem drops the directory and the last extension: "anim/gacha.ssbp" gives "gacha".
        // Without a dot rfind yields npos, and substr then keeps the whole file name.
        size_t slash = path.find_last_of("/\\");
        std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        project->_name = file.substr(0, file.rfind('.'));
    }
    if (const Json* maps = array(doc, "cellmaps")) {
        for (const Json& m : maps->GetArray()) {
            if (!m.IsObject() || text(m, "name").empty()) {
                error = "a cell map without a name";
                return nullptr;
            }
            project->_cellMaps.push_back(CellMap{text(m, "name"), text(m, "image"), nullptr});
        }
    }
    // Unlike cell maps, packs are required, and an empty list is refused as well.
    const Json* packs = array(doc, "packs");
    if (!packs || packs->Empty()) {
        error = "no \"packs\"";
        return nullptr;
    }
    for (const Json& p : packs->GetArray()) {
        if (!p.IsObject() || text(p, "name").empty()) {
            error = "a pack without a name";
            return nullptr;
        }
        Pack pack;
        pack.name = text(p, "name");
        if (const Json* parts = array(p, "parts")) {
            for (const Json& part : parts->GetArray()) {
                // A part that is no object is merely skipped, while a bad animation further down
                // fails the project.
                if (!part.IsObject()) continue;
                Part out;
                out.name = text(part, "name");
                out.cellMap = text(part, "cellmap");
                // Zeros stand in for a "rect" or "position" that is missing or of the wrong
                // length, which is why the results of numbers are not tested.
                float rect[4] = {0, 0, 0, 0}, position[2] = {0, 0};
                numbers(part, "rect", rect, 4);
                numbers(part, "position", position, 2);
                out.rect = engine::Rect(rect[0], rect[1], rect[2], rect[3]);
                out.position = engine::Vec2(position[0], position[1]);
                auto visible = part.FindMember("visible");
                // Only an explicit false hides the part; a missing or non-boolean "visible" leaves
                // it shown.
                out.visible = visible == part.MemberEnd() || !visible->value.IsBool() || visible->value.GetBool();
                pack.parts.push_back(std::move(out));
            }
        }
        if (const Json* animations = array(p, "animations")) {
            for (const Json& a : animations->GetArray()) {
                Animation animation;
                if (!readAnimation(a, pack.name, animation, error)) return nullptr;
                pack.animations.push_back(std::move(animation));
            }
        }
        project->_packs.push_back(std::move(pack));
    }
    return project;
}

// Runs when the last owner lets go of the project, so the textures last as long as any holder of
// it.
Project::~Project() {
    for (CellMap& map : _cellMaps)
        if (map.texture) map.texture->release();
}

// With duplicate names the first cell map wins.
Project::CellMap* Project::findCellMap(const std::string& name) {
    auto it = std::find_if(_cellMaps.begin(), _cellMaps.end(), [&](const CellMap& m) { return m.name == name; });
    return it == _cellMaps.end() ? nullptr : &*it;
}

// The pointer leads into _packs, so whoever keeps it must keep the project alive too.
const Project::Animation* Project::findAnimation(const std::string& name) const {
    // A slash anywhere makes the name a full one. A bare "gacha_1" is instead tried behind each
    // pack's name in order, so it matches "gacha/gacha_1" in pack "gacha".
    bool qualified = name.find('/') != std::string::npos;
    for (const Pack& pack : _packs)
        for (const Animation& animation : pack.animations) {
            if (qualified ? animation.name == name : animation.name == pack.name + "/" + name) return &animation;
        }
    return nullptr;
}

bool Project::setTexture(const std::string& cellMap, engine::Texture2D* texture) {
    CellMap* map = findCellMap(cellMap);
    if (!map) return false;
    // Retaining before releasing matters when the same texture is set again: the other order could
    // free it in between.
    if (texture) texture->retain();
    if (map->texture) map->texture->release();
    map->texture = texture;
    return true;
}

} // namespace animkit
