#pragma once

// The product's name: window captions, the report, message boxes and the settings key all use it.
inline constexpr char ProductName[] = "Veldra 4";
// The publisher, as the printed pages' footers name it.
inline constexpr char PublisherName[] = "Tessarin Learning Press";
