# SPDX-License-Identifier: MIT
# The POSIX side of the platform interfaces (Linux), beside win32/sources.cmake.
set(VORLISK_PLATFORM_SYSTEM
  posix/charset_conversion.cpp
  posix/console_processes.cpp
  posix/core_dumps.cpp
  posix/default_gateways.cpp
  posix/icmp_socket.cpp
  posix/interrupts.cpp
  posix/local_addresses.cpp
  posix/neighbour.cpp
  posix/neighbour_message.cpp
  posix/program_run.cpp
  posix/send_queue.cpp
  posix/small_file.cpp
  posix/socket.cpp
  posix/socket_error.cpp
  posix/socket_io.cpp
  posix/terminal.cpp
  posix/wait.cpp
  posix/wake_event.cpp
  posix/wall_clock.cpp
  posix/web_browser.cpp
)
