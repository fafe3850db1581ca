# SPDX-License-Identifier: MIT
# cmake -DIN=file -DOUT=file -P crlf_copy.cmake: a text file copied with CR LF line ends.
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
