#pragma once

// Gets the display ready for components that tests and benchmarks put in real windows; false when there is none
// (run them under xvfb-run).
bool openTestDisplay();
