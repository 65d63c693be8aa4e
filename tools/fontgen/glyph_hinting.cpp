#include "tools/fontgen/glyph_hinting.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace cascata::fontgen {
namespace {

// The Roman lower case stands this high on the baseline.
constexpr int kXHeightUnits = 14;

// Nearest whole number; a value halfway between two goes to the one nearer the centre.
int roundTowards(double value, double centre) {
  const double below = std::floor(value);
  const double fraction = value - below;
  constexpr double kTie = 1e-9;
  if (std::abs(fraction - 0.5) < kTie) return static_cast<int>(value < centre ? below + 1 : below);
  return static_cast<int>(std::lround(value));
}

// Design rows in subunits and where they land at a scale: the body lines on whole rows, rows
// between them spread linearly, rows beyond them at the plain scale.
class RowFit {
 public:
  explicit RowFit(double pixelsPerSubunit) : scale_(pixelsPerSubunit) {
    for (std::size_t i = 0; i < kLines.size(); ++i)
      rows_[i] = static_cast<double>(std::lround(kLines[i] * kSubunitsPerUnit * scale_));
  }

  int xHeightRow() const { return static_cast<int>(rows_[1]); }

  double operator()(int ySubunits) const {
    const double y = ySubunits;
    if (y <= line(0)) return rows_[0] + (y - line(0)) * scale_;
    for (std::size_t i = 1; i < kLines.size(); ++i)
      if (y <= line(i)) return rows_[i - 1] + (y - line(i - 1)) / (line(i) - line(i - 1)) * (rows_[i] - rows_[i - 1]);
    return rows_.back() + (y - line(kLines.size() - 1)) * scale_;
  }

 private:
  static constexpr std::array<int, 4> kLines = {-kCapHeightUnits, -kXHeightUnits, 0, kDescentUnits};
  static double line(std::size_t i) { return kLines[i] * kSubunitsPerUnit; }

  double scale_;
  std::array<double, kLines.size()> rows_{};
};

// A stroke of one point: the dot of an i or a j, or a full stop.
bool isDot(const std::vector<DesignedPoint>& points, std::size_t i) {
  const bool endsThere = i + 2 >= points.size() || !points[i + 2].drawsLine;
  return !points[i].drawsLine && i + 1 < points.size() && points[i + 1].drawsLine && endsThere &&
         points[i].x == points[i + 1].x && points[i].y == points[i + 1].y;
}

// The first or last point of a stroke that does not close on itself, where the stroke leaves
// it upwards or downwards (the end of a bar stays on the bar's row).
bool isCurveEnd(const std::vector<DesignedPoint>& points, std::size_t i) {
  std::size_t first = i, last = i;
  while (points[first].drawsLine) --first;
  while (last + 1 < points.size() && points[last + 1].drawsLine) ++last;
  if ((i != first && i != last) || first == last) return false;
  if (points[first].x == points[last].x && points[first].y == points[last].y) return false;
  const DesignedPoint& next = points[i == first ? first + 1 : last - 1];
  return next.y != points[i].y;
}

}  // namespace

HintedGlyph hintGlyph(const DesignedGlyph& glyph, double pixelsPerUnit) {
  const double scale = pixelsPerUnit / kSubunitsPerUnit;
  HintedGlyph hinted;
  hinted.advance = static_cast<int>(std::lround(glyph.advance * scale));
  if (glyph.points.empty()) return hinted;

  const auto [leftmost, rightmost] = std::minmax_element(
      glyph.points.begin(), glyph.points.end(), [](const DesignedPoint& a, const DesignedPoint& b) { return a.x < b.x; });
  const int left = leftmost->x, right = rightmost->x;
  const int firstColumn = static_cast<int>(std::lround(left * scale));
  const int inkColumns = static_cast<int>(std::lround((right - left) * scale));
  const double middleColumn = firstColumn + inkColumns / 2.0;
  auto column = [&](int x) {
    if (right == left) return firstColumn;
    return roundTowards(firstColumn + static_cast<double>(x - left) / (right - left) * inkColumns, middleColumn);
  };

  const RowFit rowFit(scale);
  const auto [highest, lowest] = std::minmax_element(
      glyph.points.begin(), glyph.points.end(), [](const DesignedPoint& a, const DesignedPoint& b) { return a.y < b.y; });
  const double middleRow = (rowFit(highest->y) + rowFit(lowest->y)) / 2;
  constexpr double kFewRows = 4;
  const bool fewRows = rowFit(lowest->y) - rowFit(highest->y) <= kFewRows;

  for (std::size_t i = 0; i < glyph.points.size(); ++i) {
    const DesignedPoint& p = glyph.points[i];
    if (!isDot(glyph.points, i)) {
      int row = roundTowards(rowFit(p.y), middleRow);
      // In a glyph of a few rows, the free end of a curve (an s, a c) rounded towards the
      // middle closes the gap that tells it from an 8 or an o; it goes to the outer row instead.
      if (fewRows && isCurveEnd(glyph.points, i)) row = static_cast<int>(rowFit(p.y) < middleRow ? std::floor(rowFit(p.y))
                                                                                     : std::ceil(rowFit(p.y)));
      hinted.points.push_back({column(p.x), row, p.drawsLine});
      continue;
    }
    int row = roundTowards(rowFit(p.y), middleRow);
    // A dot over the lower case sits as near its stem as a blank row between them allows, and
    // so as far as it can from the descenders of a line above.
    if (p.y < -kXHeightUnits * kSubunitsPerUnit)
      row = std::min(static_cast<int>(std::ceil(rowFit(p.y))), rowFit.xHeightRow() - 2);
    hinted.points.push_back({column(p.x), row, false});
    hinted.points.push_back({column(p.x), row, true});
    ++i;
  }
  // The ink's last column, then a blank one, then the next glyph's first.
  hinted.advance = std::max(hinted.advance, firstColumn + inkColumns + 2);
  return hinted;
}

}  // namespace cascata::fontgen
