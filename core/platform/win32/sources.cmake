# SPDX-License-Identifier: MIT
# The Windows side of each platform interface (Winsock 2, IP helper, the Win32 API).
set(VORLISK_PLATFORM_SYSTEM
  win32/adapter_list.cpp
  win32/blocking_mode.cpp
  win32/console_processes.cpp
  win32/core_dumps.cpp
  win32/default_gateways.cpp
  win32/icmp_echo.cpp
  win32/icmp_socket.cpp
  win32/interrupts.cpp
  win32/local_addresses.cpp
  win32/neighbour.cpp
  win32/send_queue.cpp
  win32/small_file.cpp
  win32/socket.cpp
  win32/socket_error.cpp
  win32/socket_io.cpp
  win32/terminal.cpp
  win32/charset_conversion.cpp
  win32/wait.cpp
  win32/wake_event.cpp
  win32/wall_clock.cpp
  win32/web_browser.cpp
  win32/winsock_startup.cpp
)
set(VORLISK_PLATFORM_SYSTEM_LIBRARIES ws2_32 iphlpapi shell32)
