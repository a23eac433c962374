// The console: everything the program says reaches the user through these operations, drawn
// on the terminal in colour when standard output is one, or written to the redirected stream
// as plain bytes with CR LF line ends. Both routes follow the rules of host/placing.h.
#pragma once

#include <string_view>

namespace quelb {

// Decides the route, reads the display's geometry and prepares the terminal. Called once,
// before any other console operation.
void StartConsole();

bool OutputIsConsole();
bool InputIsConsole();

void ClearScreen();

// Colours 0-15 are the PC text colours, 16-31 the same blinking. Any other value is an
// illegal function call, and the colour stays as it was; the report names the caller.
void SetForeground(int colour, const char* file = __builtin_FILE(),
                   unsigned line = __builtin_LINE());

// Prints a text, first starting a new line when it does not fit in the rest of this one; the
// position stays behind its last character, so that the next piece continues the line.
void PrintText(std::string_view text);

// PrintText, then a line end: of an empty text, just the line end, an empty line.
void PrintLine(std::string_view text);

// Lends the display: scroll region off, cursor shown at the print position, attributes reset.
// Used before a child runs and at the end of the run.
void ReleaseConsole();

// Takes the display back after a child: the print position becomes where the child left the
// cursor, and the scroll region, hidden cursor and colour are set again.
void ReclaimConsole();

// Writes the bytes of an error report: plain ASCII lines ended by CR LF, which take no fit
// check and no colour of their own. Each CR LF is a line end: on the last line of the text
// area it scrolls, so the report always stays above the bottom line.
void WriteReport(std::string_view bytes);

}  // namespace quelb
