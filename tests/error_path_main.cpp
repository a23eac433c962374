// A test-only entry that starts like the program, prints the banner and then raises the
// run-time error given as its argument ("colour N" asks for colour N instead), so that the
// error path can be driven on a real terminal for any error number.
#include <cstdlib>
#include <string_view>

#include "host/console.h"
#include "host/run_end.h"
#include "schedule/run.h"

int main(int argc, char** argv) {
  quelb::StartRun();
  quelb::PrintBanner();
  if (argc > 2 && std::string_view(argv[1]) == "colour") {
    quelb::SetForeground(std::atoi(argv[2]));
    quelb::PrintLine("coloured");
    quelb::EndRun();
  }
  quelb::RunTimeError(argc > 1 ? std::atoi(argv[1]) : 5);
}
