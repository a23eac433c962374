// The console's two routes and what they share: the redirected stream, written here; the
// drawn display, told by the placing model what each operation changes, in the order the
// operations need; the colour check and how the bytes of a text are read. Each operation
// reaches the stream, or the display, in one write.
#include "host/console/console.h"

#include <algorithm>
#include <cerrno>

#include "host/system/error_report.h"
#include "host/system/error_sites.h"

namespace quelb {
namespace {

bool HasStandIn(const std::vector<DisplayStep>& steps) {
  return std::any_of(steps.begin(), steps.end(), [](const DisplayStep& step) {
    return step.kind == StepKind::kGlyph && step.glyph.shape == GlyphShape::kStandIn;
  });
}

}  // namespace

Console::Console(ConsoleTarget target) : target_(std::move(target)) {
  if (Drawn()) model_.geometry = target_.display->Size();
}

void Console::Start() {
  if (!Drawn()) return;
  target_.display->Start();
  target_.display->Flush();
}

Encoding Console::AskedEncoding() {
  if (!encoding_) {
    encoding_ = target_.askEncoding != nullptr ? target_.askEncoding() : Encoding::kSingleByte;
  }
  return *encoding_;
}

// Only a byte above 0x7F can be read more than one way.
Encoding Console::EncodingOf(std::string_view text) {
  return HasHighBytes(text) ? AskedEncoding() : Encoding::kSingleByte;
}

// The stand-ins a terminal shows for the bytes that have no glyph of their own.
StandIns Console::TerminalStandIns() {
  return AskedEncoding() == Encoding::kUtf8 ? StandIns::kCp437 : StandIns::kQuestionMark;
}

Ink Console::InkFor(const std::vector<DisplayStep>& steps) {
  return {foreground_, HasStandIn(steps) ? TerminalStandIns() : StandIns::kNone};
}

void Console::Send(std::string_view bytes) {
  if (bytes.empty()) return;
  const int error = target_.writer->Write(bytes);
  if (error == EIO && target_.route == Route::kStream) {
    target_.raise(*this, kDeviceIoError, ErrorSite::kRedirectedWriteFailed);
  }
}

// A plain piece, which is what the program's own lines are, is placed in a buffer of the
// console's own: a redirected run allocates nothing for them.
void Console::PrintOnStream(std::string_view text, Ending ending) {
  if (text.size() + kPlainStreamLineEnds <= plainPiece_.size()) {
    const size_t placed = PlacePlainOnStream(streamColumn_, text, ending, plainPiece_);
    if (placed != kNotPlain) {
      Send({plainPiece_.data(), placed});
      return;
    }
  }
  PrintGrownOnStream(text, ending);
}

void Console::PrintGrownOnStream(std::string_view text, Ending ending) {
  // A terminal written like a stream still gets no raw control byte. A plain text has none
  // that needs a stand-in, so the character set is not asked for it.
  const StandIns standIns =
      OutputIsConsole() && !IsPlainText(text) ? TerminalStandIns() : StandIns::kNone;
  out_.clear();
  PlaceOnStream(streamColumn_, text, ending, EncodingOf(text), out_, standIns);
  Send(out_);
}

void Console::Print(std::string_view text, Ending ending) {
  if (Drawn()) {
    PrintOnDisplay(text, ending);
    return;
  }
  PrintOnStream(text, ending);
}

void Console::PrintOnDisplay(std::string_view text, Ending ending) {
  Resume();
  steps_.clear();
  if (IsPlainText(text)) {
    // Needs no stand-in and is the same in every locale: neither is asked for it.
    PlacePlainOnDisplay(model_, text, ending, steps_);
    target_.display->Draw(steps_, {foreground_, StandIns::kNone});
  } else {
    PlaceOnDisplay(model_, text, ending, EncodingOf(text), steps_);
    target_.display->Draw(steps_, InkFor(steps_));
  }
  target_.display->Flush();
}

void Console::ClearScreen() {
  if (!Drawn()) {
    ClearUndrawn(model_);
    return;
  }
  Resume();
  steps_.clear();
  PlaceClear(model_, steps_);
  target_.display->Draw(steps_, InkFor(steps_));
  target_.display->Flush();
}

void Console::SetForeground(int colour, ErrorSite site) {
  if (colour < 0 || colour > 31) target_.raise(*this, kIllegalFunctionCall, site);
  foreground_ = colour;
}

void Console::PrintText(std::string_view text) { Print(text, Ending::kStayOnLine); }
void Console::PrintLine(std::string_view text) { Print(text, Ending::kEndLine); }

void Console::Lend() {
  if (!Drawn()) return;
  Resume();
  target_.display->Lend(model_.position);
  target_.display->Flush();
}

void Console::Resume() {
  if (!Drawn() || !target_.display->TakeContinued()) return;
  TakeDisplayBack();
}

void Console::TakeBack() {
  if (!Drawn()) return;
  target_.display->TakeBack();
  TakeDisplayBack();
}

void Console::TakeDisplayBack() {
  Display& display = *target_.display;
  model_.geometry = display.Remeasure();
  const Geometry& geometry = model_.geometry;
  const std::optional<Position> reported = display.ReadCursor();
  Position& position = model_.position;
  if (reported) {
    position = {std::clamp(reported->line, 1, geometry.height),
                std::clamp(reported->column, 1, geometry.width)};
    display.Forget(position);
  } else {
    // Without an answer the console goes on at column 1 of the text area's last line; the
    // cursor, wherever the child or the shell left it, is placed there before anything more
    // is drawn.
    position = {LastTextLine(geometry), 1};
    display.Forget(std::nullopt);
  }
  display.SetUpAgain(foreground_);
  if (position.line == geometry.height) {
    steps_.clear();
    PlaceLineEnd(model_, steps_);
    display.Draw(steps_, InkFor(steps_));
  }
  display.Flush();
}

void Console::WriteReport(std::string_view bytes) {
  Resume();
  streamColumn_ = 1;
  if (!Drawn()) {
    target_.writer->Write(bytes);  // a failing report is not noticed
    return;
  }
  // Each CR LF is a line end of the display, so that the display, with or without a scroll
  // region, and the console agree on where the report ends. Its own steps: a report may be
  // raised while a piece is being drawn.
  std::vector<DisplayStep> steps;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = std::min(bytes.find("\r\n", at), bytes.size());
    const Ending ending = end < bytes.size() ? Ending::kEndLine : Ending::kStayOnLine;
    PlaceOnDisplay(model_, bytes.substr(at, end - at), ending, Encoding::kSingleByte, steps);
    at = end + 2;
  }
  target_.display->Draw(steps, InkFor(steps));
  target_.display->Flush();
}

}  // namespace quelb
