#include <gtest/gtest.h>

#include "generic/logging/log_manager.h"
#include "platform/debugger/debugger.h"

// Without a debugger the break must not raise a trap, which would end the
// process.
TEST(DebuggerBreak, WithoutADebuggerNothingHappens) {
    if (vhplatform::is_debugger_present()) GTEST_SKIP() << "a debugger is attached";
    EXPECT_EQ(vhcore::break_if_debugger_present(), 0);
}
