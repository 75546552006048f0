#include <Errors.h>

#include <cstdio>
#include <cstring>

// The kit's strerror takes the place of the C library's for the whole program: a status code of
// the kit gives its own text, an errno value (or its negation, which is how the kit stores it)
// gives the C library's text through strerror_r, which never recurses into this function. The
// texts are constant; only an unknown code is formatted, into a buffer of the calling thread.

namespace {

struct ErrorText {
	int32_t code;
	const char* text;
};

// Codes of the general ranges; the codes that are negated errno values take the system's text.
constexpr ErrorText kTexts[] = {
	{ B_OK, "No error" },
	{ B_ERROR, "General error" },

	{ B_BAD_VALUE, "Bad value" },
	{ B_BAD_TYPE, "Bad type" },
	{ B_BAD_INDEX, "Index out of range" },
	{ B_NAME_NOT_FOUND, "Name not found" },
	{ B_NAME_IN_USE, "Name in use" },
	{ B_BAD_DATA, "Bad data" },
	{ B_NO_INIT, "Not initialized" },
	{ B_MISMATCHED_VALUES, "Mismatched values" },
	{ B_BAD_ADDRESS, "Bad address" },
	{ B_LAST_BUFFER_ERROR, "Last buffer" },
	{ B_NOT_ALLOWED, "Operation not allowed" },

	{ B_BAD_PORT_ID, "Bad port ID" },
	{ B_BAD_THREAD_ID, "Bad thread ID" },
	{ B_BAD_SEM_ID, "Bad semaphore ID" },
	{ B_BAD_TEAM_ID, "Bad team ID" },
	{ B_BAD_HANDLER, "Bad handler" },
	{ B_BAD_REPLY, "Bad reply" },
	{ B_DUPLICATE_REPLY, "Duplicate reply" },
	{ B_MESSAGE_TO_SELF, "Message to self" },
	{ B_CANCELED, "Operation canceled" },
	{ B_DONT_DO_THAT, "Don't do that" },
	{ B_BAD_THREAD_STATE, "Thread is not in the right state" },
	{ B_NO_MORE_THREADS, "No more threads" },

	{ B_FILE_ERROR, "File error" },
	{ B_PARTITION_TOO_SMALL, "Partition too small" },

	{ B_NO_TRANSLATOR, "No translator found" },
	{ B_ILLEGAL_DATA, "Illegal data" },
};

thread_local char tUnknownText[64];

}	// namespace


extern "C" const char gKitStatusTexts = 0;


extern "C" char*
strerror(int code) noexcept
{
	for (const ErrorText& entry : kTexts) {
		if (entry.code == code)
			return const_cast<char*>(entry.text);
	}

	// INT32_MIN has no positive counterpart, and no errno lives that far down anyway.
	if (code > B_GENERAL_ERROR_BASE) {
		int error = code < 0 ? -code : code;
		// The GNU strerror_r returns its own constant text for a known errno and fills the
		// buffer only for an unknown one.
		char* text = strerror_r(error, tUnknownText, sizeof(tUnknownText));
		if (text != tUnknownText)
			return text;
	}
	snprintf(tUnknownText, sizeof(tUnknownText), "Unknown error %d", code);
	return tUnknownText;
}
