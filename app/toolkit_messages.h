// SPDX-License-Identifier: MIT
#pragma once
// What the toolkit itself prints: its warning for each client message of the window system that
// it does not handle (another program can send any number of them) goes to the trace channel,
// everything else where it went before.
void RouteToolkitMessages();
