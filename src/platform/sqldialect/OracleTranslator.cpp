#include "platform/sqldialect/OracleDialect.h"
