/* Preloaded into the program by the end-to-end tests: each newlocale call is told on standard
   error, as "newlocale NAME" on a line of its own, before it goes to the C library's own, so
   that a test sees when the program looks its locale up. */
#include <dlfcn.h>
#include <locale.h>
#include <string.h>
#include <unistd.h>

static void Tell(const char* text) {
  if (write(STDERR_FILENO, text, strlen(text)) < 0) return;
}

locale_t newlocale(int category_mask, const char* locale, locale_t base) {
  Tell("newlocale ");
  Tell(locale);
  Tell("\n");
  static locale_t (*real)(int, const char*, locale_t);
  if (real == 0) real = (locale_t(*)(int, const char*, locale_t))dlsym(RTLD_NEXT, "newlocale");
  return real(category_mask, locale, base);
}
