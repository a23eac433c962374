/* The trivial Windows program that quelb.exe's start-up under wine is measured against: it
   starts, and ends with status 0. */
int main(void) { return 0; }
