#include "platform/images/jpeg_decoder.hpp"

// jpeglib.h needs the standard C declarations before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <string>
#include <vector>

#include "platform/images/orientation.hpp"

namespace cascata::img {

namespace {

// More scans than any encoder writes; a file of thousands of tiny scans costs the decoder
// time out of all proportion to its size.
constexpr long kMaxScans = 500;

enum class Outcome { Decoded, TooLarge, Truncated, Damaged, TooManyScans };

// Everything the decoding touches between setjmp and a longjmp back to it. It holds only
// plain C data, so a jump from deep inside libjpeg skips no destructor; the vector of pixels
// lives with the caller and is only resized by calls that have returned before any jump.
struct JpegSession {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  Outcome outcome;
  char message[JMSG_LENGTH_MAX];
  int orientation;  // of the camera's Exif block, 1 for upright
};

JpegSession& sessionOf(j_common_ptr cinfo) { return *static_cast<JpegSession*>(cinfo->client_data); }

[[noreturn]] void stop(j_common_ptr cinfo, Outcome outcome) {
  JpegSession& session = sessionOf(cinfo);
  session.outcome = outcome;
  (*cinfo->err->format_message)(cinfo, session.message);
  std::longjmp(session.jump, 1);
}

[[noreturn]] void onError(j_common_ptr cinfo) { stop(cinfo, Outcome::Damaged); }

// Warnings (level -1) that mean the picture cannot be shown as it was made; the others (an
// unknown JFIF revision, stray bytes before a marker) leave it whole.
void onMessage(j_common_ptr cinfo, int level) {
  if (level != -1) return;
  switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
      stop(cinfo, Outcome::Truncated);
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
      stop(cinfo, Outcome::Damaged);
    default:
      return;
  }
}

void onProgress(j_common_ptr cinfo) {
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) stop(cinfo, Outcome::TooManyScans);
}

// Ink in four channels to light in three. Adobe's programs, which write the Adobe marker, store
// the inks inverted (255 for no ink), as nearly every CMYK JPEG has them.
void cmykRowToRgb(const std::uint8_t* cmyk, std::uint8_t* rgb, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<std::uint8_t>(((inverted ? cmyk[c] : 255u - cmyk[c]) * k + 127) / 255);
  }
}

// Decodes into pixels (red, green, blue per pixel, rows from the top), inks through the row
// buffer. Only plain locals here: a longjmp lands in this frame.
bool decodeInto(JpegSession& s, const std::uint8_t* data, std::size_t size, std::uint64_t maxPixels,
                std::vector<std::uint8_t>& pixels, std::vector<std::uint8_t>& inkRow, JDIMENSION& width,
                JDIMENSION& height) {
  if (setjmp(s.jump) != 0) return false;
  jpeg_create_decompress(&s.cinfo);
  s.cinfo.progress = &s.progress;
  jpeg_mem_src(&s.cinfo, data, static_cast<unsigned long>(size));
  jpeg_save_markers(&s.cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&s.cinfo, TRUE);
  for (jpeg_saved_marker_ptr m = s.cinfo.marker_list; m != nullptr && s.orientation == 1; m = m->next)
    if (m->marker == JPEG_APP0 + 1) s.orientation = exifOrientation({m->data, m->data_length});
  width = s.cinfo.image_width;
  height = s.cinfo.image_height;
  if (static_cast<std::uint64_t>(width) * height > maxPixels) {
    s.outcome = Outcome::TooLarge;
    return false;
  }
  // A progressive picture keeps all its coefficients while it decodes: with the picture's
  // size already bounded, so is this, and more than that is a broken file.
  s.cinfo.mem->max_memory_to_use = static_cast<long>(8 * maxPixels + (16 << 20));
  const bool inks = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
  s.cinfo.out_color_space = inks ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&s.cinfo);
  const std::size_t rowBytes = static_cast<std::size_t>(s.cinfo.output_width) * 3;
  pixels.resize(rowBytes * s.cinfo.output_height);
  if (inks) inkRow.resize(static_cast<std::size_t>(s.cinfo.output_width) * 4);
  while (s.cinfo.output_scanline < s.cinfo.output_height) {
    std::uint8_t* rgb = pixels.data() + static_cast<std::size_t>(s.cinfo.output_scanline) * rowBytes;
    JSAMPROW row = inks ? inkRow.data() : rgb;
    jpeg_read_scanlines(&s.cinfo, &row, 1);
    if (inks) cmykRowToRgb(row, rgb, s.cinfo.output_width, s.cinfo.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&s.cinfo);
  width = s.cinfo.output_width;
  height = s.cinfo.output_height;
  return true;
}

Decoded refused(std::string reason) {
  Decoded result = Decoded::refused(std::move(reason));
  result.format = PictureFormat::Jpeg;
  return result;
}

}  // namespace

Decoded decodeJpeg(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
  JpegSession session{};
  session.cinfo.err = jpeg_std_error(&session.errors);
  session.cinfo.client_data = &session;
  session.errors.error_exit = onError;
  session.errors.emit_message = onMessage;
  session.progress.progress_monitor = onProgress;
  session.outcome = Outcome::Decoded;
  session.orientation = 1;
  std::vector<std::uint8_t> pixels, inkRow;
  JDIMENSION width = 0, height = 0;
  const bool decoded =
      decodeInto(session, bytes.data(), bytes.size(), limits.maxPixels, pixels, inkRow, width, height);
  jpeg_destroy_decompress(&session.cinfo);
  if (!decoded) {
    switch (session.outcome) {
      case Outcome::TooLarge: return refused(tooManyPixels(width, height, limits));
      case Outcome::Truncated: return refused("truncated JPEG");
      case Outcome::TooManyScans: return refused("damaged JPEG: more than " + std::to_string(kMaxScans) + " scans");
      default: return refused(std::string("damaged JPEG: ") + session.message);
    }
  }
  Decoded result;
  result.format = PictureFormat::Jpeg;
  Image image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.rgb = std::move(pixels);
  // A camera held upright writes its picture on its side and says so in its Exif block.
  result.image = upright(std::move(image), session.orientation);
  return result;
}

}  // namespace cascata::img
