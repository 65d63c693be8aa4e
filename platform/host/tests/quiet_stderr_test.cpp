/*
 * Checks that text written to standard error during the life of a QuietStderr is lost, and that
 * later text comes through.
 */
#include "platform/host/window/quiet_stderr.hpp"

#include <gtest/gtest.h>

#include <cstdio>

namespace cascata::host {
namespace {

TEST(QuietStderr, WhatLibrariesWriteMeanwhileIsDroppedAndStandardErrorComesBack) {
  ::testing::internal::CaptureStderr();
  {
    // Its destructor at the end of this block brings the stream back.
    QuietStderr quiet;
    std::fputs("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'\n", stderr);
  }
  std::fputs("fotosom: the line of our own\n", stderr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "fotosom: the line of our own\n");
}

}  // namespace
}  // namespace cascata::host
