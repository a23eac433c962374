# Writes `input` to `output` as Windows text: ASCII alone, every line ended by CR LF. Run by
# cmake -P from cmake/package_windows.cmake:
#   cmake -Dinput=quelb.ascii -Doutput=quelb.txt -P cmake/crlf_text.cmake
file(READ "${input}" text)
if(text MATCHES "[^\t\n\r -~]")
  message(FATAL_ERROR "${input} holds more than printable ASCII")
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${output}" "${text}")
