#include <gtest/gtest.h>

#include <vector>

#include "fotosom/largest_value.hpp"
#include "fotosom/sample_scaling.hpp"
#include "soundfile/level_adjuster.hpp"

namespace cascata::fotosom {
namespace {

TEST(SampleScalingTest, BothPathsScaleAsTheLevelAdjusterDoes) {
  // Ties either way, values beyond full scale on both sides, and a count that is no multiple
  // of the vector width.
  const std::vector<std::int32_t> raw{5, -5, 3, -3, 1, -1, 0, 7, 40800, -40800, 65534, -65537, 12345, -12345, 9, 11, 13};
  struct Case {
    double gain;
    std::vector<std::int16_t> firstSix;
  };
  const Case cases[] = {{0.5, {2, -2, 2, -2, 0, 0}},
                        {1.0, {5, -5, 3, -3, 1, -1}},
                        {1.5, {8, -8, 4, -4, 2, -2}},
                        {static_cast<double>(32000.0f / 40800.0f), {4, -4, 2, -2, 1, -1}}};
  for (const Case& c : cases)
    for (bool withAvx2 : {false, true}) {
      std::vector<std::int16_t> samples(raw.size());
      scaleToSamples(raw, c.gain, samples, withAvx2);
      EXPECT_EQ(std::vector<std::int16_t>(samples.begin(), samples.begin() + 6), c.firstSix) << c.gain;
      for (std::size_t i = 0; i < raw.size(); ++i)
        ASSERT_EQ(samples[i], soundfile::toSample(raw[i] * c.gain)) << raw[i] << " x " << c.gain << ", AVX2 " << withAvx2;
    }
}

TEST(LargestValueTest, BothPathsFindTheLargestWhereverItLies) {
  // All negative, so that the floor wins; the largest in the vector part and in the tail.
  const std::vector<std::int32_t> values{-7, -3, -9, -40000, -1, -2, -8, -5, -6, -4, -30, -2, -20, -3, -9, -11, -12};
  for (bool withAvx2 : {false, true}) {
    EXPECT_EQ(largestValue(values, 0, withAvx2), 0);
    EXPECT_EQ(largestValue(values, -100, withAvx2), -1);
    EXPECT_EQ(largestValue(std::span(values).subspan(5), -100, withAvx2), -2);
    EXPECT_EQ(largestValue(std::span(values).first(0), 17, withAvx2), 17);
    for (std::size_t at : {0u, 7u, 8u, 15u, 16u}) {
      std::vector<std::int32_t> spiked = values;
      spiked[at] = 40800;
      EXPECT_EQ(largestValue(spiked, 0, withAvx2), 40800) << at << ", AVX2 " << withAvx2;
    }
  }
}

}  // namespace
}  // namespace cascata::fotosom
