// A test-only entry that starts like the program, prints the banner and then raises the
// run-time error given as its argument ("colour N" asks for colour N instead), so that the
// error path can be driven on a real terminal for any error number.
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "app/run.h"
#include "host/console/console.h"
#include "host/process/console_target.h"
#include "host/process/process.h"
#include "host/system/error_sites.h"
#include "host/system/locale.h"
#include "host/system/writer.h"

int main(int argc, char** argv) {
  quelb::StartProcess();
  quelb::DescriptorWriter output(STDOUT_FILENO);
  quelb::Console console(
      quelb::DetectConsoleTarget(output, quelb::LocaleEncoding, quelb::RunTimeError));
  console.Start();
  quelb::PrintBanner(console);
  if (argc > 2 && std::string_view(argv[1]) == "colour") {
    console.SetForeground(std::atoi(argv[2]), quelb::ErrorSite::kRunLinesColour);
    console.PrintLine("coloured");
    quelb::EndRun(console, 0);
  }
  quelb::RunTimeError(console, argc > 1 ? std::atoi(argv[1]) : 5,
                      quelb::ErrorSite::kInterpreterNotStarted);
}
