// An HTTP 200 answer of the game server as the API client handles it, without the network: the
// raw header block and the body from the input, the maintenance check, the envelope, the token
// and server time, the response items routed to the models over the local API database, and
// server errors to the error dialog. Bit 0 of the first byte turns automatic retry on. A
// running SceneMain stands for the game. The resource update would fetch the manifest: a named
// manifest URL has its hash stored first, so only the update with nothing to fetch runs.

#include <string>

#include "FuzzTarget.h"
#include "Layers/SceneMain.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "Sandbox.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/SystemDialogAndroid.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "UtilClasses/ValueUtils.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Log.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr const char* kTokenBefore = "token-before";
constexpr int kTimeBefore = 5;
constexpr size_t kMaxHeaderBlock = 2048;

void setUp() {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Sandbox::get();
    ModelDataBase::createDatabase();
    ResourceDBHelper::createDatabase();
    // The sandbox's databases need not survive a crash; journals on disk would cost most of the time.
    for (const char* name : {ModelDataBase::DATABASE_NAME, ResourceDBHelper::DATABASE_NAME}) {
        DBHelper::executeSQL(name, "PRAGMA journal_mode = MEMORY");
        DBHelper::executeSQL(name, "PRAGMA synchronous = OFF");
    }
    // The replay test runs every target in one process: another target's scene may be on.
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(SceneMain::create(260, {}));
    else
        director->runWithScene(SceneMain::create(260, {}));
    director->mainLoop(1.0f / 60);
}

// Every answer starts from empty tables and fresh models.
void clearModels() {
    // One transaction: a commit costs more than the statements.
    DBHelper::runInTransaction(ModelDataBase::DATABASE_NAME, [] {
        for (int table = ModelDataBase::REQUEST_INFO; table <= ModelDataBase::GET_TUTORIAL_PROGRESS; ++table) {
            const std::string name = ModelDataBase::getTableName(static_cast<ModelDataBase::TableType>(table));
            if (!name.empty()) DBHelper::executeSQL(ModelDataBase::DATABASE_NAME, "delete from " + name);
        }
        return true;
    });
    ModelManager::destroyInstance();
    UserModel* user = ModelManager::getInstance()->getUserModel();
    user->setToken(kTokenBefore);
    user->setServerTime(kTimeBefore);
}

// A status without an integer: a map or a list.
bool isContainer(const Value& value) {
    const Value::Type kind = value.getType();
    return kind == Value::Type::MAP || kind == Value::Type::VECTOR;
}

size_t requestInfoRows() {
    const ValueVector rows =
        DBHelper::executeSQL(ModelDataBase::DATABASE_NAME,
                             "select count(*) as n from " + ModelDataBase::getTableName(ModelDataBase::REQUEST_INFO));
    return rows.empty() ? 0 : static_cast<size_t>(rows[0].asValueMap().at("n").asInt());
}

} // namespace

BNE_FUZZ_TARGET(api_response, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Input input(data, size);
    const uint8_t flags = input.byte();
    const std::string headerText = input.bytes(kMaxHeaderBlock);
    const std::string bodyText = input.rest();
    std::vector<char> header(headerText.begin(), headerText.end());
    std::vector<char> body(bodyText.begin(), bodyText.end());

    clearModels();
    UserModel* user = ModelManager::getInstance()->getUserModel();
    const ValueMap envelope = JsonUtils::getMapFromJsonString(bodyText);
    const Value& answerHeader = envelope.at("header");
    const ValueMap& fields = answerHeader.asValueMap();
    const std::string resourceUrl = fields.at("resource_url").asString();
    const std::string storedHash = resourceUrl.empty() ? "" : fields.at("resource_hash").asString();
    if (ResourceDBHelper::getLastUpdateHash() != storedHash)
        ResourceDBHelper::updateUrlAndHash(resourceUrl, storedHash);

    TNXHttpClientApi* client = TNXHttpClientApi::create();
    FUZZ_CHECK(client != nullptr);
    client->setIsAutoRetry(flags & 1);
    // The reference a send takes, which the handling gives up.
    client->retain();
    client->didSuccessRequest(200, &header, &body);

    // Without a send the client has no callback, so every error goes to the dialog, and no
    // record to send again, so an automatic retry drops the answer.
    const auto headers = TNXHttpClientApi::parseHeaderLines(&header);
    const auto mode = headers.find("Mainte-Mode");
    const SystemDialogAndroid* dialog = SystemDialogAndroid::getDialog();
    if (mode != headers.end() && mode->second == "true") {
        FUZZ_CHECK(!dialog);
        FUZZ_CHECK(user->getToken() == kTokenBefore && user->getServerTime() == kTimeBefore);
        const auto date = headers.find("Mainte-Date");
        FUZZ_CHECK(client->getMaintenanceData().at("date").asString() ==
                   (date == headers.end() ? std::string() : date->second));
        FUZZ_CHECK(requestInfoRows() == 0);
    } else {
        const bool good = answerHeader.getType() == Value::Type::MAP && !isContainer(fields.at("status"));
        const int status = fields.at("status").asInt();
        const bool failed = !good || (status != 200 && !(flags & 1));
        FUZZ_CHECK((dialog != nullptr) == failed);
        if (dialog) FUZZ_CHECK(dialog->getMessage() == (good ? fields.at("error_msg").asString() : "不預期的錯誤"));
        FUZZ_CHECK(user->getToken() == (good ? fields.at("token").asString() : kTokenBefore));
        if (good && status == 200) {
            FUZZ_CHECK(user->getServerTime() == fields.at("timestamp").asInt());
            const ValueVector& items = envelope.at("response").asValueVector();
            FUZZ_CHECK(ValueUtils::isEqual(Value(client->getResponses()), Value(items)));
            // One record of each item.
            FUZZ_CHECK(requestInfoRows() == items.size());
        } else {
            FUZZ_CHECK(user->getServerTime() == kTimeBefore);
            FUZZ_CHECK(requestInfoRows() == 0);
        }
    }

    // The player presses the dialog's button: back to the title screen.
    while (SystemDialogAndroid* shown = SystemDialogAndroid::getDialog()) shown->callback(0);
    engine::AutoreleasePool::getInstance()->clear();
}
