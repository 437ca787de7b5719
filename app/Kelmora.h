#pragma once
// Start-up of the tutorial: the title and the twelve windows, in their fixed order.
class TApplication;

inline constexpr const char* kApplicationTitle = "Келмора DELPHI";

// Steps before the message loop: initialise, title, create every window.
void StartKelmora(TApplication& app);
