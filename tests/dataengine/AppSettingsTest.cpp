#include <gtest/gtest.h>

#include "dataengine/AppSettings.h"

using namespace dataengine;

namespace {

// Databases saved without a password of their own for attached files carry this one; a different value
// would leave their attachments unreadable.
TEST(AppSettings, DefaultAttachmentPasswordKeepsItsValue)
{
    const std::wstring expected = L"FdpmslelWH~\x7F"
                                  L"mnfjt2";
    EXPECT_EQ(AppSettings().default_files_password, expected);
}

} // namespace
