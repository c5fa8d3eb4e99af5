#pragma once

// The product's name: window captions, the report, message boxes and the settings key all use it.
inline constexpr char ProductName[] = "Veldra 4";
