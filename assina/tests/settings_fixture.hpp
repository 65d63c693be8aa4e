#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cascata::assina::testing {

// A settings file as MMSSTV writes it, CR LF lines, with the keys assina looks for, keys that
// only partly match them placed before the real ones, the same keys in an earlier section
// (which must be left alone) and a value with bytes above 7Fh.
inline const std::string kRealisticSettings =
    "[Program]\r\n"
    "Version=1.13A\r\n"
    "TType=5\r\n"
    "Call=WRONG\r\n"
    "[Defaults]\r\n"
    "Window=1\r\n"
    "[Define]\r\n"
    "TXGa=1\r\n"
    "TXGAIN=16384\r\n"
    "Calls=3\r\n"
    "Call=PY2XYZ\r\n"
    "Name=Jos\xE9 M\xFCller\r\n"
    "TTyp=9\r\n"
    "TType=0\r\n"
    "TGain=12\r\n"
    "TResp=1\r\n"
    "TStgv=1\r\n"
    "TWidth=0\r\n"
    "FTAGC=0\r\n"
    "TPriority=0\r\n"
    "WaterSW=0\r\n"
    "WID=0\r\n"
    "MVIDold=x\r\n"
    "MVID=C:\\Old\\id.mmv\r\n"
    "[Di]\r\n"
    "[Dir]\r\n"
    "History=C:\\MMSSTV\\History\\\r\n"
    "Stock=C:\\MMSSTV\\Stock\\\r\n";

// What assina makes of it.
inline const std::string kRealisticEdited =
    "[Program]\r\n"
    "Version=1.13A\r\n"
    "TType=5\r\n"
    "Call=WRONG\r\n"
    "[Defaults]\r\n"
    "Window=1\r\n"
    "[Define]\r\n"
    "TXGa=1\r\n"
    "TXGAIN=16384\r\n"
    "Calls=3\r\n"
    "Call=PY2XYZ\r\n"
    "Name=Jos\xE9 M\xFCller\r\n"
    "TTyp=9\r\n"
    "TType=2\r\n"
    "TGain=22\r\n"
    "TResp=0\r\n"
    "TStgv=0\r\n"
    "TWidth=1\r\n"
    "FTAGC=1\r\n"
    "TPriority=1\r\n"
    "WaterSW=1\r\n"
    "WID=2\r\n"
    "MVIDold=x\r\n"
    "MVID=C:\\MMSSTV\\assinat.mmv\r\n"
    "[Di]\r\n"
    "[Dir]\r\n"
    "History=C:\\MMSSTV\\History\\\r\n"
    "Stock=C:\\MMSSTV\\Stock\\\r\n";

inline std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }
inline std::string textOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The text with its one occurrence of `from` replaced; an absent `from` is a mistake in the test.
std::string replacedOnce(std::string text, std::string_view from, std::string_view to);

}  // namespace cascata::assina::testing
