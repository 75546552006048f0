// An application for the tests that need a process of its own: it reports on standard output
// what happens to it, one line per event, and runs until it is told to quit.
//
// Usage: app_test_helper <signature>
//   prints "ready" when its loop runs, "activated" when a second start asks it to come to the
//   front (and then quits), "quit requested" for a quit request and "destroyed" from its
//   destructor; exits with status 0 after Run returned.

#include <Application.h>

#include <cstdio>

namespace {

void
Report(const char* line)
{
	printf("%s\n", line);
	fflush(stdout);
}


class HelperApplication : public BApplication {
public:
	HelperApplication(const char* signature)
		:
		BApplication(signature)
	{
	}

	~HelperApplication() override { Report("destroyed"); }

	void ReadyToRun() override { Report("ready"); }

	void AppActivated(bool active) override
	{
		if (!active)
			return;
		Report("activated");
		Quit();
	}

	bool QuitRequested() override
	{
		Report("quit requested");
		return true;
	}
};

}


int
main(int argc, char** argv)
{
	if (argc != 2) {
		fprintf(stderr, "usage: %s <signature>\n", argv[0]);
		return 2;
	}
	HelperApplication* application = new HelperApplication(argv[1]);
	if (application->InitCheck() != B_OK) {
		fprintf(stderr, "bad signature\n");
		return 3;
	}
	application->Run();
	delete application;
	return 0;
}
