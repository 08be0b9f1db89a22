// kit_media_heads_test.cpp -- the scripted kit, like the SDL kit, loads an
// image with a huge hole after its head as what it really is, or refuses it,
// without reading the hole.
#include "platform/scripted/script.h"
#include "tests/media_heads.h"

namespace {

struct ScriptedMediaHeadTest : ::testing::TestWithParam<HeadCase> {
    void SetUp() override {
        ScriptReset();
        KitInit();
    }
    void TearDown() override { ScriptReset(); }
};

TEST_P(ScriptedMediaHeadTest, LoadsAsWhatItIsFromItsHead) { ExpectLoadedByItsHead(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Heads, ScriptedMediaHeadTest, ::testing::ValuesIn(imageHeadCases),
                         HeadCaseName);

}  // namespace
