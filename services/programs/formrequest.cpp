// formrequest: orders the maker's printed order forms by mail.
#include "services/formrequestwindow.h"

int main(int argc, char** argv) { return services::formRequestMain(argc, argv); }
