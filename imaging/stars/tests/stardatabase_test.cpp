/*
 * Checks the star database format and the search for its files. PutWord and PutFloat build up the
 * byte image that Database returns, which goes either straight to the reader through Read or to
 * disk through the fixture's Write and back through LoadStarDatabase. An image is a four-byte
 * count followed by 17 bytes for each star.
 */
#include "stardatabase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Writes the low byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
void PutWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    }
}

// Copies the bit pattern, so NaN and infinity reach the reader unchanged.
void PutFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    PutWord(bytes, word);
}

// The count is written as given and not taken from the list, which lets tests build headers that
// disagree with the data.
std::vector<uint8_t> Database(uint32_t count, const std::vector<StarRecord>& stars)
{
    std::vector<uint8_t> bytes;
    PutWord(bytes, count);
    for (const StarRecord& star : stars) {
        for (float value : {star.x, star.y, star.z, star.magnitude}) {
            PutFloat(bytes, value);
        }
        // Fills the record's last byte with a value that must not turn up as brightness; the
        // reader is expected to leave that at 0.
        bytes.push_back(0xEE);
    }
    return bytes;
}

StarDatabaseResult Read(const std::vector<uint8_t>& bytes, std::vector<StarRecord>& stars)
{
    return ReadStarDatabase(bytes.data(), bytes.size(), stars);
}

TEST(StarDatabase, OneStarInTwentyOneBytes)
{
    const std::vector<uint8_t> bytes = Database(1, {{1.0f, -2.0f, 0.5f, 3.5f, 0}});
    ASSERT_EQ(bytes.size(), 21u);
    std::vector<StarRecord> stars;
    ASSERT_EQ(Read(bytes, stars), StarDatabaseResult::Loaded);
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0].x, 1.0f);
    EXPECT_EQ(stars[0].y, -2.0f);
    EXPECT_EQ(stars[0].z, 0.5f);
    EXPECT_EQ(stars[0].magnitude, 3.5f);
    EXPECT_EQ(stars[0].brightness, 0);
}

TEST(StarDatabase, AWrongLengthOrNoStarsIsDamagedAndKeepsTheOldStars)
{
    std::vector<uint8_t> longer = Database(1, {{1, 0, 0, 1, 0}});
    longer.push_back(0);
    std::vector<uint8_t> shorter = Database(2, {{1, 0, 0, 1, 0}});
    // In order: one byte too many, a count of 2 with data for one star, no stars, a cut-off count,
    // an empty input, and a count far beyond the data.
    const std::vector<std::vector<uint8_t>> damaged = {
        longer, shorter, Database(0, {}), {1, 0, 0}, {}, Database(0xFFFFFFFF, {{1, 0, 0, 1, 0}}),
    };
    for (const std::vector<uint8_t>& bytes : damaged) {
        // Three stars stand in the table beforehand, to show that a refused read does not touch
        // it.
        std::vector<StarRecord> stars(3);
        EXPECT_EQ(Read(bytes, stars), StarDatabaseResult::Damaged) << bytes.size();
        EXPECT_EQ(stars.size(), 3u);
    }
}

// Of seven stars, those with a NaN or infinite coordinate, a zero direction or a NaN magnitude go.
// The first, sixth and seventh stay, with magnitudes -4, 25 and infinity clamped to 0, 10 and 10.
TEST(StarDatabase, StarsThatCannotBeDrawnAreDroppedAndMagnitudesClamped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<StarRecord> written = {
        {1, 0, 0, -4, 0},  {nan, 0, 0, 1, 0}, {0, inf, 0, 1, 0},  {0, 0, 0, 1, 0},
        {0, 1, 0, nan, 0}, {0, 0, 1, 25, 0},  {0, 0, -1, inf, 0},
    };
    std::vector<StarRecord> stars;
    ASSERT_EQ(Read(Database(7, written), stars), StarDatabaseResult::Loaded);
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_EQ(stars[0].magnitude, 0.0f);
    EXPECT_EQ(stars[1].z, 1.0f);
    EXPECT_EQ(stars[1].magnitude, 10.0f);
    EXPECT_EQ(stars[2].magnitude, 10.0f);
}

TEST(StarDatabase, MapFoldersGetASeparator)
{
    EXPECT_EQ(JoinMapPath("C:\\maps", "earth.stb"), "C:\\maps\\earth.stb");
    EXPECT_EQ(JoinMapPath("C:\\maps\\", "earth.stb"), "C:\\maps\\earth.stb");
    EXPECT_EQ(JoinMapPath("/maps/", "earth.stb"), "/maps/earth.stb");
    EXPECT_EQ(JoinMapPath("", "earth.stb"), "earth.stb");
    const std::string longFolder(255, 'd');
    // 255 + 1 + 255 characters: long paths are joined without being cut.
    EXPECT_EQ(JoinMapPath(longFolder, std::string(255, 'n')).size(), 511u);
}

class StarDatabaseFiles : public ::testing::Test {
protected:
    void TearDown() override { std::remove((folder + "/" + name).c_str()); }

    // Opening with "wb" empties an existing file, so a second call in one test replaces the first
    // image.
    void Write(const std::vector<uint8_t>& bytes)
    {
        FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
    }

    // TempDir ends in a separator, which is cut off so that the folder also tests the joining.
    std::string folder = ::testing::TempDir().substr(0, ::testing::TempDir().size() - 1);
    // The process id and test name keep tests that run in parallel off each other's files.
    std::string name = "stars_" + std::to_string(getpid()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".stb";
};

TEST_F(StarDatabaseFiles, AreFoundByNameOrInTheFirstMapFolderThatHasThem)
{
    Write(Database(2, {{1, 0, 0, 1, 0}, {0, 1, 0, 2, 0}}));
    std::vector<StarRecord> stars;
    EXPECT_EQ(LoadStarDatabase(folder + "/" + name, {}, stars), StarDatabaseResult::Loaded);
    EXPECT_EQ(stars.size(), 2u);
    stars.clear();
    // A folder that does not exist is passed over and the search goes on to the next.
    EXPECT_EQ(LoadStarDatabase(name, {"/no/such/folder", folder}, stars),
              StarDatabaseResult::Loaded);
    EXPECT_EQ(stars.size(), 2u);
    EXPECT_EQ(LoadStarDatabase(name, {"/no/such/folder"}, stars), StarDatabaseResult::NotFound);
    EXPECT_EQ(LoadStarDatabase(name, {}, stars), StarDatabaseResult::NotFound);
}

TEST_F(StarDatabaseFiles, ADamagedFileIsRefused)
{
    std::vector<uint8_t> bytes = Database(1, {{1, 0, 0, 1, 0}});
    bytes.push_back(0);
    Write(bytes);
    std::vector<StarRecord> stars;
    EXPECT_EQ(LoadStarDatabase(folder + "/" + name, {}, stars), StarDatabaseResult::Damaged);
    // The file holds only the count, so it must be refused by its length before room is made for
    // that many stars.
    Write(Database(0x7FFFFFFF, {}));
    EXPECT_EQ(LoadStarDatabase(folder + "/" + name, {}, stars), StarDatabaseResult::Damaged);
}

}  // namespace
