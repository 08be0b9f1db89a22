// kit_not_regular_files_test.cpp -- the scripted kit, like the SDL kit,
// refuses a FIFO, a folder or a device named as a key sound, an image, a
// movie or a chart at once.
#include "platform/scripted/script.h"
#include "tests/not_regular_files.h"

namespace {

void StartScriptedKit() {
    ScriptReset();
    KitInit();
}

struct ScriptedNotRegularTest : ::testing::TestWithParam<NotRegularParam> {};

TEST_P(ScriptedNotRegularTest, RefusedAtOnce) { ExpectRefusedAtOnce(GetParam(), StartScriptedKit); }

INSTANTIATE_NOT_REGULAR_CASES(ScriptedNotRegularTest);

}  // namespace
