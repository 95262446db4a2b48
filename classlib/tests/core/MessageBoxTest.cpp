/*
 * Checks that message boxes can be recorded and answered by a testkit recorder without waiting for
 * a user. While a recorder is in scope, it receives the boxes, keeps their text, caption and type
 * in order and supplies the return value.
 */
#include <classlib/MessageBox.h>

#include <gtest/gtest.h>
#include <testkit/MessageBoxRecorder.h>

#include "CoreStrings.h"

TEST(MessageBoxHook, RecordsAndAnswersInOrder)
{
    testkit::MessageBoxRecorder recorder(IDNO);
    // The queued answer serves the first box only; the later ones get IDNO from the constructor.
    recorder.QueueAnswer(IDYES);
    EXPECT_EQ(AfxMessageBox("MemAlloc Fail"), IDYES);
    EXPECT_EQ(AfxMessageBox(IDS_CORE_PROMPT, MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(AfxShowMessageBox(nullptr, "direct", "title", MB_OKCANCEL), IDNO);

    ASSERT_EQ(recorder.Boxes().size(), 3u);
    EXPECT_EQ(recorder.Boxes()[0].text, "MemAlloc Fail");
    EXPECT_EQ(recorder.Boxes()[0].type, static_cast<UINT>(MB_OK));
    EXPECT_FALSE(recorder.Boxes()[0].caption.empty());
    EXPECT_EQ(recorder.Boxes()[1].text, "保存修改吗?");
    EXPECT_EQ(recorder.Boxes()[1].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(recorder.Boxes()[2].caption, "title");
}

TEST(MessageBoxHook, NestedRecordersRestoreTheOuterOne)
{
    testkit::MessageBoxRecorder outer;
    {
        testkit::MessageBoxRecorder inner(IDCANCEL);
        EXPECT_EQ(AfxMessageBox("inner"), IDCANCEL);
        EXPECT_EQ(inner.Boxes().size(), 1u);
    }
    // With inner gone, outer records again and answers IDOK, as no other answer was set.
    EXPECT_EQ(AfxMessageBox("outer"), IDOK);
    ASSERT_EQ(outer.Boxes().size(), 1u);
    EXPECT_EQ(outer.Boxes()[0].text, "outer");
}
