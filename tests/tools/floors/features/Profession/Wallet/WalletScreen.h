/*
 * Defines an empty class that neither includes nor uses another header.
 */
#pragma once

class WalletScreen {};
