// The registry stand-in: keys made on demand, string and binary values with their types,
// values replaced whole, and key paths that cannot leave the registry folder.
#include "framework/core/registry.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace registry_test {

using namespace fw;

TEST(Registry, ValuesKeepTheirTypeAndBytes) {
    testsupport::TempProgramFolder home;
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("Software\\Tallibar\\Grids", false));
    ASSERT_TRUE(reg.OpenKey("Software\\Tallibar\\Grids", true));
    const std::string bytes("a\0b\xff\r\n", 6);
    reg.WriteBinaryData("Scores", bytes);
    reg.WriteString("Path", "C:/x y.grd");
    reg.WriteString("", "default");
    reg.WriteString("Path", "/home/t/s.grd");  // replaced whole
    TRegistry again;
    ASSERT_TRUE(again.OpenKey("Software/Tallibar/Grids", false));  // either separator
    EXPECT_EQ(again.GetDataType("Scores"), TRegDataType::rdBinary);
    EXPECT_EQ(again.ReadBinaryData("Scores"), bytes);
    EXPECT_EQ(again.GetDataType("Path"), TRegDataType::rdString);
    EXPECT_EQ(again.ReadString("Path"), "/home/t/s.grd");
    EXPECT_EQ(again.ReadString(""), "default");
    EXPECT_EQ(again.GetDataType("Missing"), TRegDataType::rdUnknown);
    EXPECT_THROW(again.ReadString("Scores"), ERegistryException);
    EXPECT_THROW(again.ReadBinaryData("Missing"), ERegistryException);
    // Another root keeps its own keys.
    TRegistry machine("HKEY_LOCAL_MACHINE");
    EXPECT_FALSE(machine.OpenKey("Software\\Tallibar\\Grids", false));
}

TEST(Registry, KeyPathsStayInsideTheRegistry) {
    testsupport::TempProgramFolder home;
    TRegistry reg;
    for (const char* bad : {"..\\..\\etc", "Software\\..\\..", "a/./b"}) EXPECT_FALSE(reg.OpenKey(bad, true)) << bad;
    EXPECT_THROW(reg.WriteString("x", "y"), ERegistryException);  // no key is open
    ASSERT_TRUE(reg.OpenKey("Odd name: *?<>|", true));
    reg.WriteString("name with / and \\", "v");
    EXPECT_EQ(reg.ReadString("name with / and \\"), "v");
}
}  // namespace registry_test
