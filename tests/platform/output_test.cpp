/*
 * Exercises the buffered Output with both of its destinations, a string set by capture_output and
 * a stdio stream set by bind_output. A test chooses the destination first, writes with put_text
 * and put_line, and calls flush_output before it looks at the result, as text may wait in the
 * buffer until then. write_pieces feeds the same awkward sizes to either destination and returns
 * the text that should arrive. The tests with /dev/full follow the failed flag from a refused
 * write to the next binding.
 */
#include "platform/output.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// `size` bytes that never repeat in step with the buffer, so a piece lost,
// doubled or out of order shows.
std::string pattern(std::size_t size, std::size_t seed)
{
    std::string text(size, '\0');
    // 7 and 23 share no factor, so the letters run through a cycle of 23: seed 0 starts "ahovf".
    // Another seed shifts the start, which tells neighbouring pieces apart.
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + (i * 7 + seed) % 23);
    return text;
}

// Piece sizes around the buffer's capacity, and far beyond it.
const std::vector<std::size_t> kPieceSizes = {1,
                                              Output::kCapacity - 1,
                                              1,
                                              1,
                                              Output::kCapacity,
                                              0,
                                              Output::kCapacity + 1,
                                              17,
                                              3 * Output::kCapacity + 7,
                                              Output::kCapacity - 17,
                                              Output::kCapacity / 2};

std::string write_pieces(Output& out)
{
    std::string expected;
    // The first two pieces add up to exactly kCapacity, so the third meets the buffer at its
    // limit. The piece of size 0 must add nothing.
    for (std::size_t i = 0; i < kPieceSizes.size(); ++i) {
        std::string piece = pattern(kPieceSizes[i], i);
        put_text(out, piece);
        expected += piece;
    }
    return expected;
}

std::string file_contents(std::FILE* file)
{
    // The stream was just written, and stdio requires a reposition before it may be read.
    std::rewind(file);
    std::string bytes;
    char block[4096];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, got);
    return bytes;
}

}  // namespace

TEST(Output, CapturesLinesAndText)
{
    auto out = std::make_unique<Output>();
    std::string captured;
    capture_output(*out, &captured);
    put_text(*out, "1997/04/02");
    put_text(*out, ",");
    put_line(*out, "2.65");
    put_line(*out, "");
    ASSERT_TRUE(flush_output(*out));
    EXPECT_EQ(captured, "1997/04/02,2.65\n\n");
    ASSERT_TRUE(flush_output(*out));
    EXPECT_EQ(captured, "1997/04/02,2.65\n\n");  // a second flush adds nothing
}

TEST(Output, CaptureKeepsWritesThatCrossTheBuffer)
{
    auto out = std::make_unique<Output>();
    std::string captured;
    capture_output(*out, &captured);
    std::string expected = write_pieces(*out);
    ASSERT_TRUE(flush_output(*out));
    EXPECT_EQ(captured.size(), expected.size());
    // The texts are compared inside EXPECT_TRUE so that a mismatch does not print them whole; the
    // size check above gives the first hint.
    EXPECT_TRUE(captured == expected);
}

TEST(Output, StreamGetsWritesThatCrossTheBuffer)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    auto out = std::make_unique<Output>();
    bind_output(*out, file);
    std::string expected = write_pieces(*out);
    // Lines of 0 to 96 letters, 489604 bytes with their newlines, make line ends fall at many
    // different places in the buffer.
    for (int i = 0; i < 10000; ++i) {
        std::string line = pattern(static_cast<std::size_t>(i % 97), static_cast<std::size_t>(i));
        put_line(*out, line);
        expected += line + "\n";
    }
    ASSERT_TRUE(flush_output(*out));
    EXPECT_FALSE(out->failed);
    // This has to come before fclose, which deletes a file made by tmpfile.
    std::string written = file_contents(file);
    std::fclose(file);
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
}

TEST(Output, AFullDeviceIsReportedAsFailure)
{
    struct Case {
        const char* name;
        std::size_t size;
    };
    // The device refuses every write for lack of space. The short line shows that a flush reports
    // what the device said and not merely that a buffer took the bytes; the long one overflows the
    // buffer before the flush.
    const Case cases[] = {{"one short line", 10}, {"several buffers", 3 * Output::kCapacity + 5}};
    for (const Case& c : cases) {
        std::FILE* full = std::fopen("/dev/full", "w");
        if (!full)
            GTEST_SKIP() << "no /dev/full here";
        auto out = std::make_unique<Output>();
        bind_output(*out, full);
        put_line(*out, pattern(c.size, 0));
        EXPECT_FALSE(flush_output(*out)) << c.name;
        EXPECT_TRUE(out->failed) << c.name;
        put_line(*out, "more");
        EXPECT_FALSE(flush_output(*out)) << c.name;  // the failure is remembered
        std::fclose(full);
    }
}

TEST(Output, BindingAgainStartsWithoutFailure)
{
    std::FILE* full = std::fopen("/dev/full", "w");
    if (!full)
        GTEST_SKIP() << "no /dev/full here";
    auto out = std::make_unique<Output>();
    bind_output(*out, full);
    put_line(*out, "lost");
    EXPECT_FALSE(flush_output(*out));
    std::fclose(full);

    std::string captured;
    // Until this call out is still bound to the closed stream, so nothing may be written or
    // flushed in between.
    capture_output(*out, &captured);
    EXPECT_FALSE(out->failed);
    put_line(*out, "kept");
    EXPECT_TRUE(flush_output(*out));
    // Text from the failed binding must not turn up in the new destination.
    EXPECT_EQ(captured, "kept\n");
}
