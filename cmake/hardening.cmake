# Hardening flags for every target, included from CMakeLists.txt after the warning flags: only
# those that cost a run nothing measurable.
#
# Binding stays lazy: -Wl,-z,now is left out on purpose. Instructions of a refusal run
# (`quelb MON true` on a Thursday, output to /dev/null, `valgrind --tool=callgrind`, the
# RelWithDebInfo build with the flags below, Debian 12, g++ 12, at commit 78a8adb):
#   lazy binding            148,999   1.37 x /bin/true
#   immediate (-z now)      179,683   1.65 x /bin/true   (+30,684, +21 %)
#   /bin/true               109,109
# With -z now the loader resolves all 61 PLT slots at start-up, where a refusal run calls a
# handful. Wall time did not tell the two apart on this shared machine (hyperfine, 2000 and
# 3000 runs: the difference changed sign from one series to the next and stayed below one
# standard deviation), but the instruction count is the start-up figure the program is
# measured by, and its goal is at most 1.2 x /bin/true. packaging/lintian-overrides says the
# same for hardening-no-bindnow.

# The flags are those of an ELF program on Linux; other targets keep their toolchain's own.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

# The fortified C library functions need optimisation (glibc warns without it), and the
# sanitizers replace those functions with their own checking versions.
set(quelb_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
if(NOT QUELB_SANITIZE AND NOT QUELB_FUZZ)
  add_compile_options($<${quelb_optimised}:-U_FORTIFY_SOURCE>
                      $<${quelb_optimised}:-D_FORTIFY_SOURCE=2>)
endif()
add_compile_options(-fstack-protector-strong)
add_link_options(-Wl,-z,relro)
