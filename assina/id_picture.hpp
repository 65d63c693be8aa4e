#pragma once
#include <array>
#include <bitset>
#include <string_view>

#include "assina/id_tables.hpp"

namespace cascata::gfx {
class Graphics;
}

namespace cascata::assina {

// The call sign as the ID sound paints it: 170 columns by 30 rows, row 1 at the bottom.
class IdPicture {
 public:
  bool lit(int row, int column) const { return rows_[row - 1][column - 1]; }
  void setLit(int row, int column, bool lit = true) { rows_[row - 1][column - 1] = lit; }
  int litCount(int row) const { return static_cast<int>(rows_[row - 1].count()); }

 private:
  std::array<std::bitset<kPictureColumns>, kPictureRows> rows_{};
};

// Where the picture lies on the screen: column c is x = 340 + c, row r is y = 325 - r.
constexpr int kPictureLeftX = 341;
constexpr int kPictureRightX = 510;
constexpr int kPictureTopY = 295;
constexpr int kPictureBottomY = 324;

// The call sign in bold, white, in the lower right box (whose inside must be black).
void drawBoldCallSign(gfx::Graphics& graphics, std::string_view callSign);

// A pixel is lit when its colour number is above 1.
IdPicture readIdPicture(const gfx::Graphics& graphics);

}  // namespace cascata::assina
