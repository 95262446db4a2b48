#pragma once
// Numbers the design view's sources share.

namespace showview {

const int HANDLE_PIXELS = 7;
// Scroll margins never go below this many pixels at actual size.
const int MIN_MARGIN_PIXELS = 5;

} // namespace showview
