// The free routines around the core library's engine and environment texts.
#include "tests/chartview/ViewerFrameFixture.h"

#include "navenv/ChartViewAdapters.h"

#include <gtest/gtest.h>

TEST(ChartViewAdapters, EngineIsMadeWithAnEmptyErrorText) {
    // Text placed in the error beforehand must be cleared by a successful CreateS3DEngine.
    QString error = QStringLiteral("left from before");
    TNavPtr<IS3D> engine(CreateS3DEngine(int32_t(0x80000001u), QString(), 1, 1, 5, false, error));
    EXPECT_NE(engine, nullptr);
    EXPECT_TRUE(error.isEmpty());
}

using ChartViewAdaptersOnEnv = ViewerFrameFixture;

TEST_F(ChartViewAdaptersOnEnv, WorkFolderIsCopiedAndOutlivesTheEnvironment) {
    QString folder;
    // The folder text is fetched, then the environment is reset. The fetched text must still equal
    // what the environment reported, so it does not depend on the environment's storage.
    NavEnvGetWorkFolder(Env->CoreEnv, folder);
    const TStrWRec *rec = Env->CoreEnv->GetWorkFolder();
    ASSERT_NE(rec, nullptr);
    const QString expected = QString::fromUtf16(rec->Text, rec->Length);
    ASSERT_FALSE(expected.isEmpty());
    Env.reset();
    EXPECT_EQ(folder, expected);
}
