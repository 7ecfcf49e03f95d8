/*
 * Declares an empty class and includes nothing; Badge.h includes it in turn.
 */
#pragma once

class ShellHub {};
