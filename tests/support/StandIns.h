#pragma once
// Programs the answers of the Java stand-ins and reads their records, by key
// ("UtilityAndroid.getUUID"). Needs the test JVM (JvmTest).

#include <string>
#include <vector>

#include "JavaValue.h"

namespace bnetest {

struct JavaCall {
    std::string thread; // the Java name of the calling thread
    std::vector<JavaValue> args;
};

class StandIns {
public:
    // Every later call of the key answers value ("UtilityAndroid.getUUID answers abc").
    static void answer(const std::string& key, const JavaValue& value);
    // The same with a Java string made from UTF-16 directly, bypassing the helper's conversion.
    static void answerUtf16(const std::string& key, const std::u16string& text);
    // Every later call of the key throws an IllegalStateException with the message.
    static void fail(const std::string& key, const std::string& message);
    // Forgets every answer and record.
    static void reset();
    // The calls of the key so far, oldest first.
    static std::vector<JavaCall> calls(const std::string& key);
    // A recorded string argument as UTF-16, read without the helper's conversion.
    static std::u16string argumentUtf16(const std::string& key, size_t call, size_t arg);
};

} // namespace bnetest
