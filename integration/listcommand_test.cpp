/*
 * Checks that the list command describes the stairs module with its version and its five classes,
 * in order and with their ids.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "commandtable.h"
#include "shellsession.h"

// The list command over the build's module folder.
TEST(ListCommand, DescribesTheStairsModule) {
    std::ostringstream out, err;
    ShellSession session(out, err, MODULE_DIR);
    // Stops here on an error, with the session's messages, since the output would then say little.
    ASSERT_EQ(RunCommand(session, {"list"}), "") << err.str();
    // Searched for as one block: text around it is allowed, but the order and spacing of these
    // lines must match exactly.
    EXPECT_NE(out.str().find(
                  "stairs.so: \" Stair Library \" version 0x09C40500, 5 classes\n"
                  "  0  \"Spiral Stair\"  category \"Stairs\"  super-class 0x10  class id (0x589D2C12, 0x3D713EC9)\n"
                  "  1  \"Straight Stair\"  category \"Stairs\"  super-class 0x10  class id (0x2C693321, 0x63BE1109)\n"
                  "  2  \"L-Type Stair\"  category \"Stairs\"  super-class 0x10  class id (0x71EF1F8C, 0x6C773E1F)\n"
                  "  3  \"U-Type Stair\"  category \"Stairs\"  super-class 0x10  class id (0x5D56671C, 0x20264CEB)\n"
                  "  4  \"StPathClass\"  category \"Splines\"  super-class 0x40  class id (0x0DC3000C, 0x65772051)\n"),
              std::string::npos)
        << out.str();
}
