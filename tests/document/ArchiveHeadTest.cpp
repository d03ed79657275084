/*
 * Checks the head of an archive, which carries a version word and the writer's byte order, and the
 * functions that reverse a value's bytes. readBOF returns the version and also sets the globals
 * fileEndian and file_version_number, so the head test puts fileEndian back when it is done. The
 * swap tests compare bytes and not numbers, because a reversed floating-point value may be a NaN,
 * which is not even equal to itself.
 */
#include "document/ArchiveHead.h"
#include "document/ByteSwap.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace vorn {

namespace {

TEST(ArchiveHead, ReadsBackTheVersionWordAndTheWritersByteOrder) {
    EXPECT_EQ(myEndian, std::endian::native == std::endian::little ? 1 : 0);

    TypedArchiver ours;
    writeBOF(ours);
    TypedUnarchiver head(ours.takeData());
    // 7 is neither of the two byte-order values, so the match below proves that readBOF stored
    // what it read.
    fileEndian = 7;
    EXPECT_EQ(readBOF(head), 0x80000000u);
    EXPECT_EQ(fileEndian, myEndian);
    EXPECT_EQ(file_version_number, 0x80000000u);
    EXPECT_TRUE(head.atEnd());

    // A head without the top bit reads as version 0 and keeps the word.
    TypedArchiver foreign;
    foreign.encodeUInt(0x1234);
    foreign.encodeChar(0);
    TypedUnarchiver old(foreign.takeData());
    EXPECT_EQ(readBOF(old), 0u);
    EXPECT_EQ(file_version_number, 0x1234u);
    EXPECT_EQ(fileEndian, 0);

    // An archive with no bytes has no head to read, and readBOF throws for it.
    TypedUnarchiver none(TypedArchiver().takeData());
    EXPECT_THROW(readBOF(none), ArchiveError);
    // The foreign head above left this global at 0; later tests in the same process should find
    // the host's own order.
    fileEndian = myEndian;
}

template <class T>
ByteBuffer bytesOfValue(T value) {
    ByteBuffer out(sizeof value);
    std::memcpy(out.data(), &value, sizeof value);
    return out;
}

// Swaps once and compares with the bytes reversed by hand, then swaps again and expects the value
// back. The swap function is a template argument, so one body serves all four types.
template <class T, void (*Swap)(T&)>
void expectReversedAndInvolutive(T value) {
    ByteBuffer before = bytesOfValue(value);
    T swapped = value;
    Swap(swapped);
    ByteBuffer after = bytesOfValue(swapped);
    std::reverse(before.begin(), before.end());
    EXPECT_EQ(after, before);
    Swap(swapped);
    EXPECT_EQ(bytesOfValue(swapped), bytesOfValue(value));
}

TEST(ByteSwap, ReversesTheBytesAndTwiceGivesTheValueBack) {
    expectReversedAndInvolutive<int, swapInt>(0x01020304);
    expectReversedAndInvolutive<int, swapInt>(-2);
    expectReversedAndInvolutive<short, swapShort>(static_cast<short>(0x0102));
    expectReversedAndInvolutive<float, swapFloat>(1.5f);
    expectReversedAndInvolutive<double, swapDouble>(-1.0);  // the no-cell address
    expectReversedAndInvolutive<double, swapDouble>(3.25e-300);

    int colour = 0x11223344;
    swapInt(colour);
    EXPECT_EQ(colour, 0x44332211);
}

}  // namespace

}  // namespace vorn
