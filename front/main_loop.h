// main_loop.h -- selection and play, over and over, until the window closes.
#pragma once

void RunMainLoop();
