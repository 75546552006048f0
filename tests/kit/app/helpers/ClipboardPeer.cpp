// The peer program of the clipboard test between processes: its system clipboard on the
// display it is given, driven by one command per line on standard input, answering on
// standard output with "peer: <answer>".
//
// Usage: clipboard_test_peer
//   "put <text>" commits the text to be_clipboard and answers "ok" once the desktop has it;
//   "get" answers with be_clipboard's "text/plain" text;
//   "putlong <length> <unit>" commits cliptest::LongText(length, unit) and answers like put;
//   "summary" answers with cliptest::Summary of be_clipboard's text;
// the end of the input ends the program.
//
// Everything runs on the main thread, where SDL lives: between commands the server's loop
// takes its events, among them the other program's requests for the clipboard this one holds.

#include <DisplayServer.h>

#include "ClipboardText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

int
main()
{
	BPrivate::DisplayServer* server = BPrivate::DisplayServer::Default();
	std::string pending;
	while (true) {
		pollfd input = { 0, POLLIN, 0 };
		if (poll(&input, 1, 10) <= 0) {
			server->RunPending();
			continue;
		}
		char buffer[256];
		ssize_t got = read(0, buffer, sizeof(buffer));
		if (got <= 0)
			break;
		pending.append(buffer, size_t(got));
		size_t end;
		while ((end = pending.find('\n')) != std::string::npos) {
			std::string line = pending.substr(0, end);
			pending.erase(0, end + 1);
			std::string answer = "?";
			std::string text;
			bool put = false;
			if (line.rfind("put ", 0) == 0) {
				text = line.substr(4);
				put = true;
			} else if (line.rfind("putlong ", 0) == 0) {
				size_t unit = line.find(' ', 8);
				if (unit != std::string::npos) {
					text = cliptest::LongText(strtoul(line.c_str() + 8, nullptr, 10),
						line.substr(unit + 1));
					put = true;
				}
			}
			if (put && be_clipboard->Lock()) {
				be_clipboard->Clear();
				cliptest::PutText(*be_clipboard, text.c_str());
				status_t status = be_clipboard->Commit();
				be_clipboard->Unlock();
				// Reading the desktop's text back is a round trip to the X server, after which
				// it knows this program owns the clipboard.
				BString desktop;
				answer = status == B_OK && server->GetClipboardText(&desktop) == B_OK
					&& desktop == text.c_str() ? "ok" : "failed";
			} else if (line == "get" && be_clipboard->Lock()) {
				answer = cliptest::TextIn(*be_clipboard);
				be_clipboard->Unlock();
			} else if (line == "summary" && be_clipboard->Lock()) {
				answer = cliptest::Summary(cliptest::TextIn(*be_clipboard));
				be_clipboard->Unlock();
			}
			printf("peer: %s\n", answer.c_str());
			fflush(stdout);
		}
	}
	return 0;
}
