#include "Glyphra.h"

int
main()
{
	Glyphra* application = new Glyphra();
	application->Run();
	delete application;
	return 0;
}
