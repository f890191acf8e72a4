/*
 * Checks the chunk writer and reader against each other: nested chunks round trip, misuse of the
 * writer is refused, and malformed bytes give errors. A chunk is a 6-byte header, holding an id
 * and a length that counts the header too, followed by either data or further chunks. The reader
 * walks them with paired OpenChunk and CloseChunk calls, and IO_END means that the current level
 * has no more chunks.
 */
#include <gtest/gtest.h>

#include "chunkstream.h"

namespace {

TEST(ChunkStreams, NestedChunksRoundTrip) {
    ChunkWriter w;
    uint32_t n = 0;
    w.BeginChunk(0x10);
    w.BeginChunk(0x11);
    int32_t v = -7;
    w.Write(&v, 4, &n);
    w.EndChunk();
    w.BeginChunk(0x12);
    w.WriteCString("text");
    w.EndChunk();
    w.EndChunk();
    ASSERT_TRUE(w.Ok());
    // 6-byte header of the container, 6 + 4, 6 + 5.
    EXPECT_EQ(w.Bytes().size(), 27u);

    ChunkReader r(w.Bytes(), 0);
    ASSERT_EQ(r.OpenChunk(), IO_OK);
    EXPECT_EQ(r.CurChunkID(), 0x10);
    EXPECT_EQ(r.CurChunkType(), CONTAINER_CHUNK);
    ASSERT_EQ(r.OpenChunk(), IO_OK);
    EXPECT_EQ(r.CurChunkID(), 0x11);
    int32_t back = 0;
    EXPECT_EQ(r.Read(&back, 4, &n), IO_OK);
    EXPECT_EQ(back, -7);
    EXPECT_EQ(r.OpenChunk(), IO_END);  // a data chunk holds no chunks
    r.CloseChunk();
    ASSERT_EQ(r.OpenChunk(), IO_OK);
    char* text = nullptr;
    EXPECT_EQ(r.ReadCString(&text), IO_OK);
    EXPECT_STREQ(text, "text");
    r.CloseChunk();
    EXPECT_EQ(r.OpenChunk(), IO_END);
    r.CloseChunk();
    EXPECT_EQ(r.OpenChunk(), IO_END);
}

TEST(ChunkStreams, MixingDataAndChunksIsRefused) {
    ChunkWriter w;
    uint32_t n = 0;
    int32_t v = 1;
    EXPECT_EQ(w.Write(&v, 4, &n), IO_ERROR);  // outside any chunk
    ChunkWriter mixed;
    mixed.BeginChunk(1);
    mixed.Write(&v, 4, &n);
    // Chunk 1 already holds data, so nesting a chunk in it spoils the writer, and Ok() still
    // reports that after both are closed.
    mixed.BeginChunk(2);
    mixed.EndChunk();
    mixed.EndChunk();
    EXPECT_FALSE(mixed.Ok());
    ChunkWriter unbalanced;
    unbalanced.EndChunk();
    EXPECT_FALSE(unbalanced.Ok());
}

TEST(ChunkStreams, BadInputGivesErrorsNotOverreads) {
    ChunkWriter w;
    uint32_t n = 0;
    w.BeginChunk(5);
    int32_t v = 3;
    w.Write(&v, 4, &n);
    w.EndChunk();
    // The first two bytes are the id and the next four the length, low byte first. A length of 50
    // runs past the 8 bytes given, and 3 is less than the header alone. Empty input is a normal
    // end, not an error.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        IOResult open;
    } cases[] = {
        {"truncated header", {5, 0, 10}, IO_ERROR},
        {"length beyond the end", {5, 0, 50, 0, 0, 0, 1, 2}, IO_ERROR},
        {"length below the header", {5, 0, 3, 0, 0, 0}, IO_ERROR},
        {"empty", {}, IO_END},
    };
    for (const Case& c : cases) {
        ChunkReader r(c.bytes, 0);
        EXPECT_EQ(r.OpenChunk(), c.open) << c.what;
    }
    ChunkReader r(w.Bytes(), 0);
    ASSERT_EQ(r.OpenChunk(), IO_OK);
    // Starts with all bits set, so reading back 3 proves that the upper half was overwritten.
    int64_t big = -1;
    EXPECT_EQ(r.Read(&big, 8, &n), IO_ERROR);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(big, 3);  // the missing bytes are zeroed
    char* text = nullptr;
    // The chunk is used up, yet text must still come back as an empty string rather than null.
    EXPECT_EQ(r.ReadCString(&text), IO_ERROR);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
}

}  // namespace
