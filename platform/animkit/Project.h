#pragma once
// One animation project of the kit, as its ".ssbp" file holds it here: our own JSON.
//   {"name": "gacha",                                  the project's name (else the file's stem)
//    "cellmaps": [{"name": "door", "image": "door.png"}],   images beside the project file
//    "packs": [{"name": "gacha",
//               "parts": [{"name": "door_eff_rare4", "cellmap": "door", "rect": [x, y, w, h],
//                          "position": [x, y], "visible": true}],
//               "animations": [{"name": "gacha_1", "fps": 30, "frames": 10,
//                               "userdata": [{"frame": 3, "part": "root", "integer": 2,
//                                             "string": "{\"se\": 101}"}]}]}]}
// An animation is named "pack/animation"; a part without a cell map shows nothing. User data
// carry an integer (flag bit 1) and a string (flag bit 8) when the entry has them.

#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {
class Texture2D;
}

namespace animkit {

struct UserData {
    enum Flag { FLAG_INTEGER = 1, FLAG_RECT = 2, FLAG_POINT = 4, FLAG_STRING = 8 };
    int flags = 0;
    int integer = 0;
    std::string str;
    std::string partName;
    int frameNo = 0;
};

class Project {
public:
    struct CellMap {
        std::string name;
        std::string image;
        engine::Texture2D* texture = nullptr; // retained
    };
    struct Part {
        std::string name;
        std::string cellMap;
        engine::Rect rect;
        engine::Vec2 position;
        bool visible = true;
    };
    struct Animation {
        std::string name; // "pack/animation"
        float fps = 30;
        int frames = 1;
        std::vector<std::vector<UserData>> userData; // by frame, in file order
    };
    struct Pack {
        std::string name;
        std::vector<Part> parts;
        std::vector<Animation> animations;
    };

    // Null, with the reason, when the text is no project. `path` names the file (its stem is
    // the name of a project without one).
    static std::unique_ptr<Project> parse(const std::string& text, const std::string& path, std::string& error);

    Project() = default;
    ~Project();
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    const std::string& getName() const { return _name; }
    std::vector<CellMap>& cellMaps() { return _cellMaps; }
    const std::vector<CellMap>& cellMaps() const { return _cellMaps; }
    const std::vector<Pack>& packs() const { return _packs; }
    CellMap* findCellMap(const std::string& name);
    // "pack/animation", or an animation name alone (the first pack holding it); null if none.
    const Animation* findAnimation(const std::string& name) const;

    // Replaces a cell map's texture (retained; null clears it).
    bool setTexture(const std::string& cellMap, engine::Texture2D* texture);

private:
    std::string _name;
    std::vector<CellMap> _cellMaps;
    std::vector<Pack> _packs;
};

} // namespace animkit
