// One program of the three: the edition is fixed when the program is built.
#include "launcher.h"

int main(int argc, char** argv) { return paycalc::Launch(paycalc::PAYCALC_EDITION, argc, argv); }
