#include "Glyphra.h"

#include <cstdio>

int
main()
{
	// Each diagnostic line ("Fonts found: ...") goes out when it is written, also into a file
	// or a pipe, not when the program ends.
	setvbuf(stdout, nullptr, _IOLBF, 0);
	Glyphra* application = new Glyphra();
	application->Run();
	delete application;
	return 0;
}
