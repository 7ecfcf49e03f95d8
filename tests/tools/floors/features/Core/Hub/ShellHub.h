/*
 * Supplies an empty class and depends on no other header.
 */
#pragma once

class ShellHub {};
