#include "generic/logging/native_message_box.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

using namespace vhcore;

namespace {

const FOUR_CHAR_CODE ANSWER_OK = make_four_char_code("dok ");

// Standard error pointed at a device whose writes fail.
class FAILING_STDERR {
public:
    FAILING_STDERR() : saved_(dup(STDERR_FILENO)) {
        const int full = open("/dev/full", O_WRONLY);
        dup2(full, STDERR_FILENO);
        close(full);
    }
    ~FAILING_STDERR() {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

}  // namespace

TEST(NativeMessageBox, EmptyCaptionOrTextShowsNothing) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(show_message_box(STRING(), STRING("text")), NULL_FOUR_CHAR_CODE);
    EXPECT_EQ(show_message_box(STRING("caption"), STRING()), NULL_FOUR_CHAR_CODE);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(NativeMessageBox, MessageEndsWithABlankLineAndDetailsFollowIt) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(show_message_box(STRING("Application Terminated"), STRING("bye")), ANSWER_OK);
    NATIVE_MESSAGE_BOX box;
    box.caption = STRING("default");
    box.text = STRING("fatal");
    box.details = STRING("main(12)\n");
    EXPECT_EQ(box.show_if_complete(), ANSWER_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[Application Terminated]\nbye\n\n[default]\nfatal\n\nmain(12)\n");
    box.destroy();
    EXPECT_TRUE(box.caption.is_empty() && box.text.is_empty() && box.details.is_empty());
}

TEST(NativeMessageBox, QuestionWithoutADisplayAndFailedBoxAnswerNull) {
    ::testing::internal::CaptureStderr();
    NATIVE_MESSAGE_BOX question;
    question.caption = STRING("Confirm");
    question.text = STRING("Continue?");
    question.kind = 1;
    EXPECT_EQ(question.show(), NULL_FOUR_CHAR_CODE);
    ::testing::internal::GetCapturedStderr();

    FAILING_STDERR failing;
    EXPECT_EQ(show_message_box(STRING("Error"), STRING("cannot be shown")), NULL_FOUR_CHAR_CODE);
}
