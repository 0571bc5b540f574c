#pragma once
// The one JVM of a test binary, started on first use with the Java stand-ins and checked JNI
// (which reports local-reference growth and calls made with an exception pending), and the
// fixture of jvm-labelled tests: a fresh engine, stand-ins without answers or records, and a
// check that the JVM printed no warning during the test.

#include <string>
#include <vector>

#include "EngineTest.h"
#include "JavaThreadCall.h"
#include "StandIns.h"

namespace bnetest {

// Starts the JVM once per process; true when it runs.
bool ensureJvm();
// Every line the JVM printed itself so far.
std::vector<std::string> jvmOutput();

class JvmTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The JVM's lines since the test began (or since the last acceptJvmOutput).
    std::vector<std::string> jvmOutputOfTest() const;
    // Takes the lines so far as expected, so that TearDown does not fail on them.
    void acceptJvmOutput();

private:
    size_t _outputMark = 0;
};

} // namespace bnetest
